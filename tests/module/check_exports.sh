#!/usr/bin/env bash
# The module exports its four entry points and no other function or object.
set -euo pipefail
expected=$'DBSyncXE\nEx_F_ClassificacaoFinal\nLibExit\nSetEmpresa'
actual=$(nm -D --defined-only "$1" | awk '$2 ~ /^[TtDdBbWwVvRr]$/ && $3 !~ /^(_edata|_end|__bss_start|_init|_fini)$/ {print $3}' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ:"; diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "exports: $(echo "$actual" | tr '\n' ' ')"
