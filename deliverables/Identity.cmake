# Who makes the synthesizer and how hosts know it. The maker's details are
# settings for whoever ships a build; each is defined here once.
set(TAVIK_MAKER_NAME "velmo" CACHE STRING "The maker's name (vendor)")
set(TAVIK_MAKER_WEBSITE "https://tavik.example" CACHE STRING "The maker's web address")
set(TAVIK_MAKER_DOMAIN "tavik.example" CACHE STRING "The maker's domain, shown as the editor's link text")
set(TAVIK_MAKER_EMAIL "info@tavik.example" CACHE STRING "The maker's e-mail address")
set(TAVIK_MAKER_LEGAL_NOTICE "Copyright (C) the TAVIK-Pim developers. Licensed under the GPL-3.0-or-later." CACHE STRING "The legal notice of the version resource")

set(TAVIK_FORMATS Standalone VST3)
set(TAVIK_VST3_CAN_REPLACE_VST2 0)

set(TAVIK_PLUGIN_IDENTITY
    PRODUCT_NAME "TAVIK-Pim"
    VERSION "0.9.7"
    COMPANY_NAME "${TAVIK_MAKER_NAME}"
    COMPANY_WEBSITE "${TAVIK_MAKER_WEBSITE}"
    COMPANY_EMAIL "${TAVIK_MAKER_EMAIL}"
    PLUGIN_MANUFACTURER_CODE VLMO
    PLUGIN_CODE Tav2
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    VST2_CATEGORY kPlugCategSynth
    COPY_PLUGIN_AFTER_BUILD FALSE)

set(TAVIK_IDENTITY_DEFINITIONS
    TAVIK_MAKER_WEBSITE="${TAVIK_MAKER_WEBSITE}"
    TAVIK_MAKER_DOMAIN="${TAVIK_MAKER_DOMAIN}")
