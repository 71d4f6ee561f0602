# Who makes the synthesizer and how hosts and the system know it.
#
# The maker's details are settings for whoever ships a build; each is defined
# here once. The web address is also the target of the editor's link, and the
# domain is that link's text.
set(TAVIK_MAKER_NAME "velmo" CACHE STRING "The maker's name (the vendor hosts show)")
set(TAVIK_MAKER_WEBSITE "https://tavik.example" CACHE STRING "The maker's web address, also the editor's link address")
set(TAVIK_MAKER_DOMAIN "tavik.example" CACHE STRING "The maker's domain, shown as the editor's link text")
set(TAVIK_MAKER_EMAIL "info@tavik.example" CACHE STRING "The maker's e-mail address")
set(TAVIK_MAKER_LEGAL_NOTICE "Copyright © the TAVIK-Pim developers. Licensed under the GPL-3.0-or-later." CACHE STRING "The legal notice of the version resource")

# The three deliverables: the standalone program, the VST3 plug-in and the
# VST2 plug-in. Their files are named after the product:
#   TavikPim_artefacts/<config>/Standalone/TAVIK-Pim
#   TavikPim_artefacts/<config>/VST3/TAVIK-Pim.vst3 (a bundle)
#   TavikPim_artefacts/<config>/VST/TAVIK-Pim.so
set(TAVIK_FORMATS Standalone VST3 VST)

# The VST2 plug-in builds against our own VST 2.4 binary interface layer.
juce_set_vst2_sdk_path(${PROJECT_SOURCE_DIR}/standins/vst2)

# The VST3 classes take the IDs derived from the VST2 unique ID
# ("VSTTav2tavik-pim", "VSETav2tavik-pim"), so projects saved with either
# format find the plug-in again, and the VST3 state carries the VST2 bank
# header.
set(TAVIK_VST3_CAN_REPLACE_VST2 1)

# The standalone program's settings file is JUCE's: application name
# "TAVIK-Pim" (the product name), suffix ".settings", the default folder for
# the application name, sub-folder "Application Support" on Apple systems,
# XML, saved 3 s after a change. JUCE's standalone shell sets these itself
# from the product name; on Linux it keeps the file in ~/.config.
set(TAVIK_PLUGIN_IDENTITY
    PRODUCT_NAME "TAVIK-Pim"
    VERSION "0.9.7"
    COMPANY_NAME "${TAVIK_MAKER_NAME}"
    COMPANY_WEBSITE "${TAVIK_MAKER_WEBSITE}"
    COMPANY_EMAIL "${TAVIK_MAKER_EMAIL}"
    COMPANY_COPYRIGHT "${TAVIK_MAKER_LEGAL_NOTICE}"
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
    # A VST3 host reaches the processor's controllers and pitch wheel through
    # the 16 x 130 MIDI-CC parameters of the edit controller.
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1
    TAVIK_MAKER_WEBSITE="${TAVIK_MAKER_WEBSITE}"
    TAVIK_MAKER_DOMAIN="${TAVIK_MAKER_DOMAIN}")
