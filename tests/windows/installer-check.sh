#!/usr/bin/env bash
# installer-check.sh -- installs the Windows installer silently into the wine prefix in
# WINEPREFIX, runs the installed command-line program, and uninstalls silently: the program
# folder, the Start-menu entries and the uninstall entry must go, a file the user added must stay.
#
#   installer-check.sh SETUP_EXE VERSION
#
# Exit status 0 when everything held, 1 otherwise.
set -u
setup=${1:?usage: installer-check.sh SETUP_EXE VERSION}
version=${2:?}
[ -f "$setup" ] || { echo "FAILED: installer: $setup was not built"; exit 1; }
: "${WINEPREFIX:?installer-check.sh needs WINEPREFIX}"
drive_c=$WINEPREFIX/drive_c
target='C:\Jornavo-Pruefung'
dir="$drive_c/Jornavo-Pruefung"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Jornavo"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Jornavo'
problems=()

# /D= must come last and unquoted, as NSIS reads it; wine would quote a folder with a space.
wine "$setup" /S "/D=$target" </dev/null >/dev/null 2>&1 ||
  problems+=("the silent install returned $?")
for f in jornavo.exe jornavo-cli.exe Qt6Core.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll gdpdu-01-09-2004.dtd hilfe.pdf help.pdf \
  translations/qtbase_de.qm uninstall.exe; do
  [ -f "$dir/$f" ] || problems+=("not installed: $f")
done
for f in Jornavo.lnk Kurzanleitung.lnk "Quick guide.lnk"; do
  [ -f "$menu/$f" ] || problems+=("no Start-menu entry $f")
done
wine reg query "$key" /v DisplayVersion </dev/null 2>/dev/null | grep -q "$version" ||
  problems+=("no uninstall entry with version $version")
installed=$(wine "$target\\jornavo-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r')
case "$installed" in
  *"$version"*) ;;
  *) problems+=("the installed jornavo-cli.exe --version printed \"$installed\"") ;;
esac

# A file of the user's own in the program folder outlives the uninstall, and so does the folder.
echo mine >"$dir/notes.txt"
wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller copies itself away and returns at once; wait for it to finish.
for _ in $(seq 1 100); do
  [ -e "$dir/uninstall.exe" ] || [ -e "$menu" ] || break
  sleep 0.2
done
left=$(cd "$dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./notes.txt " ] || problems+=("the program folder holds after uninstall: ${left:-nothing}")
[ ! -e "$menu" ] || problems+=("the Start-menu folder is left after uninstall")
if wine reg query "$key" </dev/null >/dev/null 2>&1; then
  problems+=("the uninstall entry is left after uninstall")
fi

if ((${#problems[@]})); then
  echo "FAILED: installer:"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: installer: silent install to \"$target\", installed jornavo-cli.exe runs ($installed), silent uninstall removed all it installed and kept the user's file"
