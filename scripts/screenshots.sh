#!/usr/bin/env bash
# Starts the program under Xvfb on the demonstration database and saves
# screenshots of the login window and of the main window with a working
# window open, in screenshots/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots}
mkdir -p "$out"

scripts/install-deps.sh
command -v import >/dev/null 2>&1 || apt-get install -y --no-install-recommends imagemagick >/dev/null
command -v xdotool >/dev/null 2>&1 || apt-get install -y --no-install-recommends xdotool >/dev/null

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Talvik_Folha folha-admin >/dev/null

work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp build/src/app/Talvik_Folha "$work/"
build/src/app/folha-admin create-database "$work/FOLHA.FDB" "$work/ACESSO.FDB" >/dev/null
build/src/app/folha-admin load-demo "$work/FOLHA.FDB" >/dev/null
printf 'demo1234\n' | build/src/app/folha-admin add-user DEMO --access "$work/ACESSO.FDB" >/dev/null
printf '[BDADOS]\nDBPRINC=%s\nDBACESSO=%s\nVersaoFirebird=3\n' "$work/FOLHA.FDB" "$work/ACESSO.FDB" > "$work/Talvik_Folha.INI"

display=${SCREENSHOT_DISPLAY:-:97}
Xvfb $display -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display
"$work/Talvik_Folha" &
app_pid=$!
sleep 3
import -window root "$out/login.png"

xdotool type --delay 50 "DEMO"
xdotool key Return
xdotool type --delay 50 "demo1234"
xdotool key Return
sleep 3
# Cadastros > Empresas (the second menu of the bar, its first command).
xdotool mousemove 103 9 click 1
sleep 0.7
xdotool mousemove 120 32 click 1
sleep 2
import -window root "$out/main-window.png"

# Fechar the company register, then Cadastros > Funcionários.
xdotool key Escape
xdotool mousemove 103 9 click 1
sleep 0.7
xdotool mousemove 120 55 click 1
sleep 2
import -window root "$out/employees.png"

# Folha > Lançamentos.
xdotool mousemove 163 9 click 1
sleep 0.7
xdotool mousemove 190 32 click 1
sleep 2
import -window root "$out/entries.png"

# Fechar it, then Folha > Gerar Folha de Pagamento Automatica.
xdotool key Escape
xdotool mousemove 163 9 click 1
sleep 0.7
xdotool mousemove 190 78 click 1
sleep 2
import -window root "$out/generation.png"

# Fechar it, then Folha > Emissão do Recibo.
xdotool key Escape
xdotool mousemove 163 9 click 1
sleep 0.7
xdotool mousemove 190 101 click 1
sleep 2
import -window root "$out/payslip.png"
echo "Telas salvas em $out/"
