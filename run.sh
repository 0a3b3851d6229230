#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on an embedded
# database in ./data (created with demonstration data on the first run).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIK_BUILD_TESTS=OFF -DTALVIK_BUILD_BENCH=OFF >/dev/null
cmake --build build --target Talvik_Folha folha-admin -j "$(nproc)"

mkdir -p data
main_db="$root/data/FOLHA.FDB"
access_db="$root/data/ACESSO.FDB"
ini="$root/build/src/app/Talvik_Folha.INI"
if [ ! -f "$main_db" ]; then
  build/src/app/folha-admin create-database "$main_db" "$access_db"
  build/src/app/folha-admin load-demo "$main_db"
  printf 'demo1234\n' | build/src/app/folha-admin add-user DEMO --access "$access_db"
  echo
  echo "Banco de demonstração criado. Entre com o usuário DEMO e a senha demo1234."
fi
if [ ! -f "$ini" ]; then
  printf '[BDADOS]\r\nDBPRINC=%s\r\nDBACESSO=%s\r\nVersaoFirebird=3\r\n' "$main_db" "$access_db" > "$ini"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem tela gráfica (DISPLAY): usando um servidor X virtual."
  exec xvfb-run -a build/src/app/Talvik_Folha "$@"
fi
exec build/src/app/Talvik_Folha "$@"
