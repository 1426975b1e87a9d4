#!/usr/bin/env bash
# The station's rooms stay apart: every source lives in a room (src/station/<room>/, the static
# library korva_station_<room>), includes from its own room (by plain name or as
# "station/<room>/File.h") and from another room only when its library links that room, and no
# two rooms need each
# other, however indirectly (the links the rooms' CMakeLists.txt declare form no cycle); nor do
# two of the station's files (a File.h with its File.cpp counts as one), however indirectly.
#
#   tests/station/salas.sh [REPO]    exit 1 with a line per finding
set -euo pipefail
raiz=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
estacao=$raiz/src/station

declare -A liga  # room -> the rooms its library links, space separated
salas=()
for pasta in "$estacao"/*/; do
  sala=$(basename "$pasta")
  salas+=("$sala")
  chamada=$(tr '\n' ' ' <"$pasta/CMakeLists.txt" |
    grep -oE "target_link_libraries\(korva_station_$sala [^)]*\)" || true)
  liga[$sala]=$(grep -oE 'korva_station_[a-z]+' <<<"$chamada" | sed 's/^korva_station_//' |
    grep -vx "$sala" | tr '\n' ' ' || true)
done

achados=0
achado() {
  echo "$1"
  achados=$((achados + 1))
}

for f in "$estacao"/*.cpp "$estacao"/*.h; do
  [ -e "$f" ] && achado "${f#"$raiz"/}: fora de uma sala"
done

for sala in "${salas[@]}"; do
  for f in "$estacao/$sala"/*.cpp "$estacao/$sala"/*.h; do
    [ -e "$f" ] || continue
    while IFS= read -r inc; do
      case "$inc" in
        station/*/*)
          outra=${inc#station/}
          outra=${outra%%/*}
          if [ "$outra" != "$sala" ] && [[ " ${liga[$sala]:-} " != *" $outra "* ]]; then
            achado "${f#"$raiz"/}: inclui \"$inc\", mas korva_station_$sala não liga korva_station_$outra"
          fi
          ;;
        station/*) achado "${f#"$raiz"/}: inclui \"$inc\", fora de uma sala" ;;
        */*) ;;  # another library of the project (data/, forms/, labels/...)
        *) [ -e "$estacao/$sala/$inc" ] || achado "${f#"$raiz"/}: \"$inc\" não está na sala $sala" ;;
      esac
    done < <(grep -oE '^#include "[^"]+"' "$f" | sed 's/^#include "//; s/"$//')
  done
done

# No cycle: take away, round after round, the rooms whose links are all taken already.
declare -A feita
restam=${#salas[@]}
while [ "$restam" -gt 0 ]; do
  tirou=0
  for sala in "${salas[@]}"; do
    [ -n "${feita[$sala]:-}" ] && continue
    pronta=1
    for outra in ${liga[$sala]:-}; do
      [ -n "${feita[$outra]:-}" ] || pronta=0
    done
    if [ $pronta = 1 ]; then
      feita[$sala]=1
      tirou=$((tirou + 1))
    fi
  done
  restam=$((restam - tirou))
  if [ $tirou = 0 ]; then
    for sala in "${salas[@]}"; do
      [ -n "${feita[$sala]:-}" ] || achado "src/station/$sala: num ciclo de salas, ou preso a um (liga ${liga[$sala]})"
    done
    break
  fi
done

# No cycle between files either: File.h and File.cpp are one node, its edges what either
# includes of the station; the same rounds as above.
declare -A usa
arquivos=()
for f in "$estacao"/*/*.cpp "$estacao"/*/*.h; do
  [ -e "$f" ] || continue
  no=${f#"$estacao"/}
  no=${no%.*}
  [ -n "${usa[$no]+x}" ] || arquivos+=("$no")
  usa[$no]="${usa[$no]:-} "
  sala=${no%%/*}
  while IFS= read -r inc; do
    case "$inc" in
      station/*/*) alvo=${inc#station/} ;;
      */*) continue ;;
      *) alvo=$sala/$inc ;;
    esac
    alvo=${alvo%.h}
    [ "$alvo" != "$no" ] && usa[$no]+="$alvo "
  done < <(grep -oE '^#include "[^"]+"' "$f" | sed 's/^#include "//; s/"$//')
done
declare -A pronto
restam=${#arquivos[@]}
while [ "$restam" -gt 0 ]; do
  tirou=0
  for no in "${arquivos[@]}"; do
    [ -n "${pronto[$no]:-}" ] && continue
    livre=1
    for outro in ${usa[$no]}; do
      [ -n "${pronto[$outro]:-}" ] || [ -z "${usa[$outro]+x}" ] || livre=0
    done
    if [ $livre = 1 ]; then
      pronto[$no]=1
      tirou=$((tirou + 1))
    fi
  done
  restam=$((restam - tirou))
  if [ $tirou = 0 ]; then
    for no in "${arquivos[@]}"; do
      [ -n "${pronto[$no]:-}" ] || achado "src/station/$no: num ciclo de inclusões, ou preso a um (inclui ${usa[$no]})"
    done
    break
  fi
done

if [ $achados -gt 0 ]; then
  echo "salas.sh: $achados achado(s)" >&2
  exit 1
fi
echo "salas: ${salas[*]}: cada uma inclui só o que liga; nem salas nem arquivos em ciclo"
