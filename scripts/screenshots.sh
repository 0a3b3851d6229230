#!/usr/bin/env bash
# Starts the program under Xvfb on the demonstration database and walks the
# README's five steps with the keyboard (menu mnemonics), saving a
# screenshot of each in docs/screenshots/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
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

display=:97
Xvfb $display -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display
"$work/Talvik_Folha" &
app_pid=$!
sleep 3
import -window root "$out/login.png"

# 1. Log in.
xdotool type --delay 50 "DEMO"
xdotool key Return
xdotool type --delay 50 "demo1234"
xdotool key Return
sleep 3
month=$(date +%m%Y)
first=$(date +01%m%Y)
last=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%d%m%Y)

# 2. Folha > Gerar Folha de Pagamento Automatica (Alt+F, G): competence,
#    order S and the period, typed field after field with Enter.
xdotool key alt+f
sleep 0.5
xdotool key g
sleep 2
xdotool type --delay 50 "$month"
xdotool key Return
xdotool type "S"
xdotool key Return
xdotool type --delay 50 "$first"
xdotool key Return
xdotool type --delay 50 "$last"
sleep 1
import -window root "$out/generation.png"
xdotool key ctrl+F4
sleep 1

# 3. Folha > Lançamentos (Alt+F, L): employee 3, this month, order S, "Abrir".
xdotool key alt+f
sleep 0.5
xdotool key l
sleep 2
xdotool type "3"
xdotool key Return Return Return Return
xdotool key space
sleep 2
import -window root "$out/entries.png"
xdotool key ctrl+F4
sleep 1

# 4. Folha > Emissão do Recibo (Alt+F, R).
xdotool key alt+f
sleep 0.5
xdotool key r
sleep 2
import -window root "$out/payslips.png"
xdotool key ctrl+F4
sleep 1

# 5. Cadastros > Funcionários (Alt+C, F).
xdotool key alt+c
sleep 0.5
xdotool key f
sleep 2
import -window root "$out/employees.png"
echo "Telas salvas em $out/"
