#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
# A Firebird server is started on 127.0.0.1 for the tests of several stations.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIK_BUILD_TESTS=ON -DTALVIK_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)"

# A server that does not start fails the run (the tests of several stations
# would otherwise be skipped unnoticed).
server_env=$(scripts/firebird-server.sh start)
eval "$server_env"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
