#!/usr/bin/env bash
# Starts (or stops) a Firebird server on 127.0.0.1:3050 for the tests of
# several stations. "start" prints the environment the tests read, or fails
# (status 1, nothing on standard output) when no server answers.
set -euo pipefail

action=${1:-start}
run_dir=/tmp/talvik-fbserver

case "$action" in
  start)
    mkdir -p "$run_dir/data"
    chown -R firebird:firebird "$run_dir"
    if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      su -s /bin/sh firebird -c "/usr/sbin/fbguard -daemon -forever -pidfile $run_dir/fbguard.pid" >/dev/null 2>&1 || true
      for _ in $(seq 1 50); do
        (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
        sleep 0.2
      done
    fi
    if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      echo "Servidor Firebird não iniciou em 127.0.0.1:3050; os testes de várias estações não podem rodar." >&2
      exit 1
    fi
    # The package keeps the SYSDBA password it generated beside the configuration.
    password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
    echo "export TALVIK_TEST_SERVER=127.0.0.1/3050"
    echo "export TALVIK_TEST_SERVER_DIR=$run_dir/data"
    echo "export TALVIK_TEST_SERVER_PASSWORD='$password'"
    ;;
  stop)
    if [ -f "$run_dir/fbguard.pid" ]; then
      kill "$(cat "$run_dir/fbguard.pid")" 2>/dev/null || true
    fi
    ;;
esac
