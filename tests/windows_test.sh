#!/usr/bin/env bash
# The Windows files of a cross-build, checked as they are and tried under Wine
# on a virtual display:
#   - each imports the HardSID driver's register write by ordinal 21, with no
#     name, and no MinGW run-time library;
#   - the VST3 library exports GetPluginFactory, InitDll and ExitDll, the VST2
#     library VSTPluginMain, the program nothing; the libraries' export
#     directory names them TAVIK-PIM;
#   - each carries exactly the version block (its legal notice as UTF-16
#     text), the two icon groups and the manifest (tests/windows_resources.py),
#     and no plug-in host;
#   - two copies of the program start at once with the stand-in hardsid.dll
#     beside them, show their windows, send writes to the driver and end with
#     exit code 0 when their windows are closed; the settings file then holds
#     the processor's state;
#   - without the driver library the program refuses to start;
#   - a small host (tavik_windows_host.exe) loads the VST3 and the VST2
#     library, reads their identity and plays a note that reaches the driver.
# Every wait polls until its condition holds; its deadline only fails a check
# whose condition never comes.
# Ends with "windows: N passed, N failed"; exits 1 when anything failed.
# Usage: windows_test.sh <Windows build directory>
set -uo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$0" --on-display "$@"
fi
shift
build=$(cd "${1:?Windows build directory}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
artefacts=$build/TavikPim_artefacts/Release
program=$artefacts/Standalone/TAVIK-Pim.exe
vst3=$artefacts/VST3/TAVIK-Pim.vst3/Contents/x86_64-win/TAVIK-Pim.vst3
vst2=$artefacts/VST/TAVIK-Pim.dll
driver=$build/standins/hardsid/hardsid.dll
host=$build/tavik_windows_host.exe
title="TAVIK-Pim"

passed=0 failed=0
result() {   # result <0|1> <what>
    if [ "$1" -eq 0 ]; then echo "ok: $2"; passed=$((passed + 1)); else echo "FAIL: $2"; failed=$((failed + 1)); fi
}
finish() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k > /dev/null 2>&1
    echo "windows: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
    exit $?
}
source "$source_dir/tests/polling.sh"

scratch=$build/wine-run
rm -rf "$scratch"
mkdir -p "$scratch"

# ---- the files as they are
files=("$program" "$vst3" "$vst2")
declare -A expectedExports=([$program]="" [$vst3]="ExitDll GetPluginFactory InitDll" [$vst2]="VSTPluginMain")
declare -A expectedName=([$program]="" [$vst3]="TAVIK-PIM.dll" [$vst2]="TAVIK-PIM.dll")
for f in "${files[@]}"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$f" 2>&1)
    # The entries under "DLL Name: HARDSID.dll" up to the blank line: the one
    # import, by ordinal 0x15 (21) with no name.
    driverImports=$(awk '/DLL Name: HARDSID.dll/ { on = 1; next } on && /^$/ { on = 0 } on && !/vma:/' <<< "$imports")
    [ "$(wc -l <<< "$driverImports")" -eq 1 ] && grep -Eq '^\s+8000000000000015\s+0*15\s+<none>$' <<< "$driverImports"
    result $? "$(basename "$f") imports HARDSID.dll ordinal 21 with no name"
    others=$(grep -o 'DLL Name: .*' <<< "$imports" | grep -Eiv 'DLL Name: (HARDSID|ADVAPI32|comdlg32|dxgi|GDI32|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|SHELL32|SHLWAPI|USER32|VERSION|WININET|WINMM|WS2_32|WSOCK32)\.dll$')
    [ -z "$others" ]
    result $? "$(basename "$f") imports only Windows system libraries and the driver${others:+ (also: $others)}"
    # Built without JUCE's plug-in hosting: no type name of its host formats.
    ! grep -aqE 'N4juce(16VST3|15VST)PluginFormatE' "$f"
    result $? "$(basename "$f") carries no plug-in host"

    # The export directory: its name, and the names under "[Ordinal/Name Pointer] Table".
    exported=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^$/ { on = 0 } on { print $NF }' <<< "$imports" | sort | xargs)
    name=$(sed -n 's/^Name\s\+[0-9a-f]\+ //p' <<< "$imports")
    expected="${expectedExports[$f]:-nothing}${expectedName[$f]:+ under the name ${expectedName[$f]}}"
    found="${exported:-nothing}${name:+ under the name $name}"
    [ "$found" = "$expected" ]
    result $? "$(basename "$f") exports $expected$([ "$found" = "$expected" ] || echo " (found: $found)")"
done

exports=$(x86_64-w64-mingw32-objdump -p "$driver")
grep -Eq '^\s+\[\s*20\] HardSID_Try_Write$' <<< "$exports" && grep -q 'Ordinal Base\s*1$' <<< "$exports" \
    && [ "$(grep -Ec '^\s+\[\s*[0-9]+\] (HardSID_|InitHardSID_Mapper|GetHardSIDCount|WriteToHardSID|ReadFromHardSID|MuteHardSID_Line)' <<< "$exports")" -eq 24 ]
result $? "hardsid.dll exports the 24 driver functions, HardSID_Try_Write at ordinal 21"

legal=$(sed -n 's/^TAVIK_MAKER_LEGAL_NOTICE:STRING=//p' "$build/CMakeCache.txt")
/usr/bin/python3 "$source_dir/tests/windows_resources.py" "$legal" "${files[@]}" > "$scratch/resources.log" 2>&1
status=$?
sed 's/^/    /' "$scratch/resources.log"
result $status "version block, icon groups and manifest of the three files"

# ---- under Wine
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i > "$scratch/wineboot.log" 2>&1 && wineserver -w
    status=$?
    result $status "Wine prefix made in $WINEPREFIX"
    [ "$status" -eq 0 ] || finish
fi

tool=$build/x11_window_tool
[ "$tool" -nt "$source_dir/tests/x11_window_tool.c" ] || cc -O2 "$source_dir/tests/x11_window_tool.c" -lX11 -o "$tool"
"$tool" prepare

# A Windows path for Wine's programs.
winPath() { winepath -w "$1" 2> /dev/null; }

# Two copies of the program at once, the stand-in driver beside them, each
# logging its writes apart. The framework's settings file in the prefix is
# removed first, so the run starts from the defaults.
settings=("$WINEPREFIX"/drive_c/users/*/AppData/Roaming/"$title/$title".settings)
rm -f "${settings[@]}"
mkdir -p "$scratch/with" "$scratch/without"
cp "$program" "$driver" "$scratch/with/"
cp "$program" "$scratch/without/"
copies=(1 2)
declare -A pids=()
for copy in "${copies[@]}"; do
    TAVIK_HARDSID_LOG=$scratch/program-writes-$copy.log wine "$scratch/with/TAVIK-Pim.exe" > "$scratch/program-$copy.log" 2>&1 &
    pids[$copy]=$!
done
for copy in "${copies[@]}"; do
    "$tool" wait "$title" 120 "${pids[$copy]}"
    result $? "copy $copy of the program shows its window \"$title\" with hardsid.dll beside it"
done
for copy in "${copies[@]}"; do
    eventually 60 test -s "$scratch/program-writes-$copy.log" && running "$copy"
    result $? "copy $copy runs and its writes reach the stand-in driver"
done
"$tool" close "$title" 10 > /dev/null 2>&1
for copy in "${copies[@]}"; do
    if eventually 60 ended "$copy"; then
        wait "${pids[$copy]}"
        result $? "copy $copy ends with exit code 0 when its window is closed"
    else
        kill "${pids[$copy]}"
        result 1 "copy $copy ends when its window is closed"
    fi
done
wineserver -w
# The shell keeps the processor's state there under "filterState" ("0." is empty).
settings=("$WINEPREFIX"/drive_c/users/*/AppData/Roaming/"$title/$title".settings)
grep -q 'name="filterState" val="[^"]\{3,\}"' "${settings[@]}" 2> /dev/null
result $? "the settings file AppData/Roaming/$title/$title.settings holds the processor's state"

# Without the driver library Windows refuses to load the program.
WINEDEBUG=-all,err+module timeout 120 wine "$scratch/without/TAVIK-Pim.exe" > "$scratch/without.log" 2>&1
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] && grep -q 'Library HARDSID.dll .* not found' "$scratch/without.log"
result $? "without hardsid.dll the program does not start (exit code $status)"
wineserver -w

# The plug-ins in a host, the driver beside the host.
mkdir -p "$scratch/host"
cp "$host" "$driver" "$scratch/host/"
export TAVIK_HARDSID_LOG=$scratch/host-writes.log
timeout 300 wine "$scratch/host/tavik_windows_host.exe" "$(winPath "$vst3")" "$(winPath "$vst2")" \
    > "$scratch/host.log" 2> "$scratch/host-wine.log"
status=$?
grep -E '^(ok|FAIL): ' "$scratch/host.log" | sed 's/^/    /'
result $status "the host loads the VST3 and VST2 libraries, reads their identity and plays a note"
wineserver -w

finish
