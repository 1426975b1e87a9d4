#!/usr/bin/env bash
# korva-host's failures: each gives a clear message and its own non-zero exit status; and its
# help, which prints and exits 0 even without a display.
set -uo pipefail
host=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'SERVER NAME=dbname=banco_que_nao_existe\r\nROLE PASSWORD=X\r\n' >"$dir/settings"
failures=0

expect() {  # expect STATUS TEXT -- COMMAND...
  local status=$1 text=$2
  shift 3
  local out
  out=$("$@" 2>&1 </dev/null)
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $* -> status $got (want $status), output: $out"
    failures=$((failures + 1))
  else
    echo "ok: $text"
  fi
}

expect 2 "não foi possível ler as configurações" -- "$host" --settings "$dir/nao-existe"
expect 3 "não foi possível carregar o módulo" -- "$host" --module "$dir/nao-existe.so" --settings "$dir/settings"
expect 4 "banco_que_nao_existe" -- "$host" --settings "$dir/settings"
printf 'x' >"$dir/fake.so"
expect 3 "não foi possível carregar o módulo" -- "$host" --module "$dir/fake.so" --settings "$dir/settings"
# An answers file that cannot be read, or holds a line that is not "PATTERN => [ITEM, ...] BUTTON"
# (or a pattern that is no regular expression, or entries to tick without their button or with
# their bracket left open), is refused before the module is loaded.
expect 2 "não foi possível ler as respostas" -- "$host" --respostas "$dir/nao-existe" --settings "$dir/settings"
for linha in 'Operação cancelada' 'Operação cancelada =>' '=> OK' '(aberto => OK' \
  'Motivo => [ACABAM] ' 'Motivo => [ACABAM Ok' 'Motivo => [] Ok'; do
  printf '# comentário\n\nConfirma => Cancelar\n%s\n' "$linha" >"$dir/respostas"
  expect 2 "linha 4 não é \"PADRÃO => [ITEM, ...] BOTÃO\"" -- "$host" --respostas "$dir/respostas" --settings "$dir/settings"
done
# Where nobody set XDG_RUNTIME_DIR (a shell of root's, a service, CI) Qt says nothing of it: the
# program gives it a runtime folder of its own.
for args in "--help" "--settings $dir/settings"; do
  # shellcheck disable=SC2086  # the arguments split as written
  out=$(env -u XDG_RUNTIME_DIR TMPDIR="$dir" "$host" $args 2>&1 </dev/null)
  if grep -q 'XDG_RUNTIME_DIR' <<<"$out"; then
    echo "FAIL: $host $args without XDG_RUNTIME_DIR: $out"
    failures=$((failures + 1))
  else
    echo "ok: nothing of XDG_RUNTIME_DIR from $args"
  fi
done
expect 0 "--respostas <file>" -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" --help
expect 0 "--settings <file>" -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" --help
exit $failures
