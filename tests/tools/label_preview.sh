#!/usr/bin/env bash
# korva-label-preview on printer bytes made here: ZPL labels in Windows-1252 (^CI27, with and
# without ^FH escapes) and in UTF-8 (^CI28), plain-text labels, printer graphics (~DG) kept
# from one label to the next, label sizes, and its command line.
#
#   label_preview.sh instalar TOOL   installs the npm renderer (the ctest fixture)
#   label_preview.sh testar TOOL     the checks (KEEP=1 keeps their folder)
set -uo pipefail
modo=$1
tool=$2

if [ "$modo" = instalar ]; then
  for c in node npm; do
    if ! command -v "$c" >/dev/null; then
      echo "FAIL: korva-label-preview precisa de '$c' (scripts/deps instala nodejs e npm)"
      exit 1
    fi
  done
  if ! "$tool" --instalar; then
    echo "FAIL: o desenhista de ZPL (pacote npm) não foi instalado em $KORVA_LABEL_PREVIEW_CACHE:" \
         "o registro npm não respondeu ou recusou o pacote (veja a mensagem acima)"
    exit 1
  fi
  exit 0
fi

dir=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# png_ok FILE WIDTH HEIGHT: a PNG of that size in dots, and of a sane size on disk.
png_ok() {
  local f=$1 w=$2 h=$3
  if [ ! -f "$f" ]; then fail "$f não foi gravado"; return; fi
  local sig dims bytes
  sig=$(od -An -tx1 -N8 "$f" | tr -d ' \n')
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$f" | xargs)
  bytes=$(stat -c %s "$f")
  if [ "$sig" != 89504e470d0a1a0a ]; then fail "$f não é PNG (assinatura $sig)"
  elif [ "$dims" != "$w $h" ]; then fail "$f tem $dims pontos, esperado $w $h"
  elif [ "$bytes" -lt 100 ] || [ "$bytes" -gt 300000 ]; then fail "$f tem $bytes bytes"
  else ok "$(basename "$f") PNG ${w}x${h}, $bytes bytes"
  fi
}
same() {  # same A B WHAT
  if cmp -s "$1" "$2"; then ok "$3"; else fail "$3: $(basename "$1") e $(basename "$2") diferem"; fi
}
differ() {
  if [ -f "$1" ] && [ -f "$2" ] && ! cmp -s "$1" "$2"; then ok "$3"; else fail "$3: $(basename "$1") e $(basename "$2") deveriam diferir"; fi
}
run() {  # run STATUS OUTFILE -- ARGS...: the tool's exit status
  local want=$1 out=$2
  shift 3
  "$tool" "$@" >"$out" 2>&1 </dev/null
  local got=$?
  if [ "$got" -ne "$want" ]; then fail "$* saiu com $got (esperado $want): $(cat "$out")"; fi
}

# --- Command line ------------------------------------------------------------------------
run 0 "$dir/help" -- --help
grep -q '^uso: korva-label-preview ARQUIVO' "$dir/help" && grep -q -- '--saida PASTA' "$dir/help" \
  && ok "--help" || fail "--help: $(head -3 "$dir/help")"
for caso in "2|opção desconhecida|--nada" "2|falta o ARQUIVO|" "2|--dpmm: 7|x --dpmm 7" \
            "2|medida inválida|x --largura 4pes" "1|não consegui ler|$dir/nao-existe"; do
  IFS='|' read -r status texto args <<<"$caso"
  # shellcheck disable=SC2086
  run "$status" "$dir/uso" -- $args
  grep -qF -- "$texto" "$dir/uso" && ok "$args -> $status" || fail "$args: $(cat "$dir/uso")"
done

# --- Labels of every kind in one printer file ------------------------------------------------
# The same drawing in four encodings: 1252 bytes, UTF-8, 1252 with ^FH escapes, and 1252 with
# no ^CI of its own (the printer keeps the ^CI27 of the label before). "–" is 0x96 in 1252,
# a byte Latin-1 reads otherwise.
frame='^PW400^LL240^LH0,0\r\n^FO10,10^GB380,220,3^FS\r\n'
code='^FO40,130^BY1^BCN,60,Y,N,N^FD011115122026B^FS\r\n^XZ\r\n'
{
  printf '^XA^CI27%b^FO25,25^A0N,28,28^FDCARCA\xc7A \x96 G\xcaNERO^FS\r\n' "$frame"
  printf '^FO25,70^A0N,28,28^FDPROCED\xcaNCIA \xc1GUA^FS\r\n%b' "$code"
  printf '\r\nETIQUETA DE CAMPOS\r\nCARCA\xc7A \x96 PROCED\xcaNCIA\r\n\r\n\fSEGUNDA ETIQUETA\r\n'
  printf '^XA^CI28%b^FO25,25^A0N,28,28^FDCARCA\xc3\x87A \xe2\x80\x93 G\xc3\x8aNERO^FS\r\n' "$frame"
  printf '^FO25,70^A0N,28,28^FDPROCED\xc3\x8aNCIA \xc3\x81GUA^FS\r\n%b' "$code"
  printf '^XA^CI27%b^FO25,25^A0N,28,28^FH^FDCARCA_C7A _96 G_CANERO^FS\r\n' "$frame"
  printf '^FO25,70^A0N,28,28^FDPROCED\xcaNCIA \xc1GUA^FS\r\n%b' "$code"
  printf '^XA%b^FO25,25^A0N,28,28^FDCARCA\xc7A \x96 G\xcaNERO^FS\r\n' "$frame"
  printf '^FO25,70^A0N,28,28^FDPROCED\xcaNCIA \xc1GUA^FS\r\n%b' "$code"
  printf '^XA^CI27%b^FO25,25^A0N,28,28^FDCARCACA - GENERO^FS\r\n' "$frame"
  printf '^FO25,70^A0N,28,28^FDPROCEDENCIA AGUA^FS\r\n%b' "$code"
} >"$dir/lpt1"
mkdir -p "$dir/saida"
: >"$dir/saida/lpt1-099.png"   # from a longer run before: goes
: >"$dir/saida/outro.png"      # not ours: stays
run 0 "$dir/mix.out" -- "$dir/lpt1" --saida "$dir/saida"
for n in 001 004 005 006 007; do png_ok "$dir/saida/lpt1-$n.png" 400 240; done
same "$dir/saida/lpt1-001.png" "$dir/saida/lpt1-004.png" "1252 (^CI27) e UTF-8 (^CI28) dão a mesma etiqueta"
same "$dir/saida/lpt1-001.png" "$dir/saida/lpt1-005.png" "escapes ^FH de 1252 dão a mesma etiqueta"
same "$dir/saida/lpt1-001.png" "$dir/saida/lpt1-006.png" "sem ^CI vale o ^CI27 da etiqueta anterior"
differ "$dir/saida/lpt1-001.png" "$dir/saida/lpt1-007.png" "os acentos são desenhados"
printf 'ETIQUETA DE CAMPOS\nCARCAÇA – PROCEDÊNCIA\n' >"$dir/esperado-002"
printf 'SEGUNDA ETIQUETA\n' >"$dir/esperado-003"
same "$dir/esperado-002" "$dir/saida/lpt1-002.txt" "etiqueta de texto em 1252 gravada em UTF-8"
same "$dir/esperado-003" "$dir/saida/lpt1-003.txt" "avanço de página separa etiquetas de texto"
gravados=$(cd "$dir/saida" && ls | xargs)
[ "$gravados" = "lpt1-001.png lpt1-002.txt lpt1-003.txt lpt1-004.png lpt1-005.png lpt1-006.png lpt1-007.png outro.png" ] \
  && ok "um arquivo por etiqueta, os da execução anterior apagados" || fail "gravados: $gravados"
grep -q "lpt1-002.txt  etiqueta de texto, 2 linhas" "$dir/mix.out" \
  && grep -q "lpt1-007.png  etiqueta ZPL, 400 x 240 pontos (50 x 30 mm, 8 pontos/mm)" "$dir/mix.out" \
  && grep -q "7 etiquetas de $dir/lpt1 em $dir/saida (5 PNG, 2 texto)" "$dir/mix.out" \
  && ok "lista o que gravou" || fail "saída: $(cat "$dir/mix.out")"

# --- Printer graphics and sizes ------------------------------------------------------------
# A 32x8 dot frame stored as R:TESTE.GRF, then drawn twice its size.
grf='~DGR:TESTE.GRF,32,4,FFFFFFFF800000018000000180000001800000018000000180000001FFFFFFFF'
printf '%s\r\n' "$grf" >"$dir/teste.grf"
etiqueta='^XA^PW200^LL100^FO50,20^XGR:TESTE.GRF,2,2^FS^FO10,80^A0N,16,16^FDLOGO^FS^XZ\r\n'
printf "%s\r\n$etiqueta" "$grf" >"$dir/com-grafico.prn"
printf "$etiqueta" >"$dir/logo.prn"
run 0 "$dir/g.out" -- "$dir/com-grafico.prn" --saida "$dir/g"
run 0 "$dir/g.out" -- "$dir/logo.prn" --saida "$dir/g" --grf "$dir/teste.grf"
run 0 "$dir/g.out" -- "$dir/logo.prn" --saida "$dir/sem"
png_ok "$dir/g/com-grafico-001.png" 200 100
[ "$(ls "$dir/g" | xargs)" = "com-grafico-001.png logo-001.png" ] \
  && ok "~DG fora de ^XA...^XZ não é etiqueta" || fail "em g/: $(ls "$dir/g" | xargs)"
same "$dir/g/com-grafico-001.png" "$dir/g/logo-001.png" "--grf vale como o ~DG do próprio arquivo"
differ "$dir/g/com-grafico-001.png" "$dir/sem/logo-001.png" "o gráfico guardado é desenhado"

for caso in "--largura 2in --altura 1in|407 204" "--largura 60 --altura 4cm --dpmm 12|720 480" \
            "--dpmm 12|200 100"; do
  IFS='|' read -r args dims <<<"$caso"
  rm -rf "$dir/t"
  # shellcheck disable=SC2086
  run 0 "$dir/t.out" -- "$dir/logo.prn" --saida "$dir/t" $args
  png_ok "$dir/t/logo-001.png" ${dims}
done

# Standard input, and a file with no label.
printf 'SO TEXTO\r\n' | "$tool" - --saida "$dir/e" >"$dir/e.out" 2>&1 \
  && same <(printf 'SO TEXTO\n') "$dir/e/etiqueta-001.txt" "entrada padrão" || fail "entrada padrão: $(cat "$dir/e.out")"
printf '\r\n\r\n' >"$dir/vazio"
run 0 "$dir/v.out" -- "$dir/vazio" --saida "$dir/v"
grep -q "nenhuma etiqueta" "$dir/v.out" && [ -z "$(ls "$dir/v")" ] && ok "arquivo sem etiqueta" \
  || fail "arquivo sem etiqueta: $(cat "$dir/v.out")"

[ "$failures" -eq 0 ] && echo "korva-label-preview: tudo certo" || echo "korva-label-preview: $failures falha(s)"
exit $((failures > 0))
