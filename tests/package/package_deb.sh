#!/usr/bin/env bash
# The Debian packages as cpack makes them from this build tree (cmake/Packaging.cmake): each
# one is unpacked into a scratch root of its own and checked as a plant would get it.
#
#   package_deb.sh CPACK BUILD_DIR SOURCE_DIR VERSION LIBDIR
#
# - three packages, named and versioned, with their dependencies and the conffile;
# - each file where docs/packaging.md says, db/ whole (same bytes, executables still
#   executable), nothing of the tests, benchmarks or fuzz targets, owned by root, not writable
#   by group or others, stripped programs without RPATH and with Debian's hardening (relro,
#   -z now, the stack protector: every plain build has it, cmake/Hardening.cmake), no path into
#   the build tree, relative symlinks that resolve inside the package;
# - the installed korva-host, without LD_LIBRARY_PATH, defaults to the installed module and
#   loads it; the installed korva-db-load, called through its symlink from another folder,
#   loads the schema and the demo plant into a scratch database (dropped afterwards).
# The connection comes from the usual PG* variables; KORVA_ROLE_PASSWORD is the test role
# password. A missing tool is a failure, not a skip.
set -uo pipefail
cpack=$1
build=$2
src=$3
version=$4
libdir=$5

die() {
  echo "$0: $*" >&2
  exit 1
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in "$cpack" dpkg-deb dpkg-shlibdeps readelf psql; do
  command -v "$tool" >/dev/null ||
    die "$tool not found: the package test needs cmake (cpack), dpkg, dpkg-dev, binutils and psql (scripts/deps)"
done
[ -f "$build/CPackConfig.cmake" ] || die "no $build/CPackConfig.cmake: configure the build first"
[ -n "${KORVA_ROLE_PASSWORD:-}" ] || die "KORVA_ROLE_PASSWORD is not set"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# korva-host reports its own folder resolved (/proc/self/exe): work in a resolved path too.
work=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/korva-pacote.XXXXXX")" && pwd -P)
db="t_pkg_$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
psql_admin=(psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname=postgres)
cleanup() {
  "${psql_admin[@]}" -v db="$db" >/dev/null 2>&1 <<<'DROP DATABASE IF EXISTS :"db" WITH (FORCE)' || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- cpack into the scratch folder ---------------------------------------------------------
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack failed"
fi
arch=$(dpkg --print-architecture)
declare -A deb=(
  [korva-estacao]="korva-estacao_${version}_${arch}.deb"
  [korva-simuladores]="korva-simuladores_${version}_${arch}.deb"
  [korva-banco]="korva-banco_${version}_all.deb"
)
made=$(cd "$work/out" && ls -1 -- *.deb 2>/dev/null | sort | tr '\n' ' ')
want=$(printf '%s\n' "${deb[@]}" | sort | tr '\n' ' ')
[ "$made" = "$want" ] || die "cpack made [$made], expected [$want]"
echo "ok: cpack made $made"

declare -A root
for pkg in "${!deb[@]}"; do
  root[$pkg]=$work/root/$pkg
  mkdir -p "${root[$pkg]}" "$work/control/$pkg"
  dpkg-deb -x "$work/out/${deb[$pkg]}" "${root[$pkg]}" || die "dpkg-deb -x ${deb[$pkg]} failed"
  dpkg-deb -e "$work/out/${deb[$pkg]}" "$work/control/$pkg" || die "dpkg-deb -e ${deb[$pkg]} failed"
done

# --- control fields ------------------------------------------------------------------------
field() { dpkg-deb -f "$work/out/${deb[$1]}" "$2"; }
expect_field() {  # PACKAGE FIELD VALUE
  local got
  got=$(field "$1" "$2")
  [ "$got" = "$3" ] || fail "$1: $2 is '$got', expected '$3'"
}
expect_depends() {  # PACKAGE DEPENDENCY...
  local pkg=$1 depends
  shift
  depends=$(field "$pkg" Depends)
  for d in "$@"; do
    grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "$pkg: Depends lacks $d: $depends"
  done
}
for pkg in "${!deb[@]}"; do
  expect_field "$pkg" Package "$pkg"
  expect_field "$pkg" Version "$version"
done
expect_field korva-estacao Architecture "$arch"
expect_field korva-simuladores Architecture "$arch"
expect_field korva-banco Architecture all
expect_depends korva-estacao libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libpq5 libcurl4 \
  libcups2 qt6-qpa-plugins
expect_depends korva-simuladores libqt6core6 libcpp-httplib[0-9.]*
expect_depends korva-banco postgresql-client
conffiles=$(cat "$work/control/korva-estacao/conffiles" 2>/dev/null)
[ "$conffiles" = /etc/korva/korva.conf ] || fail "korva-estacao: conffiles is '$conffiles'"

# --- files where they belong ---------------------------------------------------------------
expect_file() {  # PACKAGE PATH [x]
  local f=${root[$1]}/$2
  if [ ! -f "$f" ]; then
    fail "$1: no $2"
  elif [ "${3:-}" = x ] && [ ! -x "$f" ]; then
    fail "$1: $2 is not executable"
  elif [ "${3:-}" != x ] && [ -x "$f" ]; then
    fail "$1: $2 is executable"
  fi
}
module=usr/$libdir/korva/libkorva_classificacao.so
expect_file korva-estacao usr/bin/korva-host x
expect_file korva-estacao "$module"
expect_file korva-estacao etc/korva/korva.conf
expect_file korva-estacao usr/bin/korva-rastreio x
expect_file korva-estacao usr/lib/systemd/system/korva-rastreio.service
grep -q '^ExecStart=/usr/bin/korva-rastreio ' "${root[korva-estacao]}/usr/lib/systemd/system/korva-rastreio.service" ||
  fail "korva-estacao: the unit does not start /usr/bin/korva-rastreio"
expect_file korva-simuladores usr/bin/korva-ecotrace-sim x
expect_file korva-simuladores usr/bin/korva-line-sim x
expect_file korva-banco usr/share/korva/db/load x
for pkg in "${!deb[@]}"; do
  expect_file "$pkg" "usr/share/doc/$pkg/copyright"
  expect_file "$pkg" "usr/share/doc/$pkg/changelog.gz"
done
cmp -s "$src/dist/korva.conf" "${root[korva-estacao]}/etc/korva/korva.conf" ||
  fail "korva-estacao: etc/korva/korva.conf differs from dist/korva.conf"
shopt -s nullglob
for f in "$src"/docs/*.md "$src"/docs/*.svg "$src"/docs/*.png; do
  cmp -s "$f" "${root[korva-estacao]}/usr/share/doc/korva/${f##*/}" ||
    fail "korva-estacao: usr/share/doc/korva/${f##*/} missing or different"
done
shopt -u nullglob
# db/ whole: same files, same bytes, the same ones executable.
db_pkg=${root[korva-banco]}/usr/share/korva/db
diff <(cd "$src/db" && find . -type f | sort) <(cd "$db_pkg" && find . -type f | sort) >"$work/db.diff" ||
  fail "korva-banco: usr/share/korva/db differs from db/ (< repository, > package): $(cat "$work/db.diff")"
while IFS= read -r -d '' f; do
  rel=${f#"$src/db/"}
  [ -f "$db_pkg/$rel" ] || continue
  cmp -s "$f" "$db_pkg/$rel" || fail "korva-banco: db/$rel differs"
  if [ -x "$f" ] && [ ! -x "$db_pkg/$rel" ]; then fail "korva-banco: db/$rel lost its executable bit"; fi
  if [ ! -x "$f" ] && [ -x "$db_pkg/$rel" ]; then fail "korva-banco: db/$rel became executable"; fi
done < <(find "$src/db" -type f -print0)
link=${root[korva-banco]}/usr/bin/korva-db-load
if [ ! -L "$link" ]; then
  fail "korva-banco: usr/bin/korva-db-load is not a symlink"
elif [ "$(readlink -f "$link")" != "$db_pkg/load" ]; then
  fail "korva-banco: usr/bin/korva-db-load points at $(readlink "$link")"
fi

# --- what no package may hold --------------------------------------------------------------
for pkg in "${!deb[@]}"; do
  r=${root[$pkg]}
  # Programs: korva-* only; nothing of tests/, bench/ or the fuzz targets.
  for f in "$r"/usr/bin/*; do
    name=${f##*/}
    [[ $name == korva-* && $name != *test* && $name != *bench* && $name != *fuzz* ]] ||
      fail "$pkg: usr/bin/$name is not a program of the station"
  done
  # Owner root, nothing writable by group or others (symlinks aside).
  bad=$(dpkg-deb -c "$work/out/${deb[$pkg]}" |
    awk 'substr($1,1,1) != "l" && (substr($1,6,1) == "w" || substr($1,9,1) == "w" || $2 != "root/root")')
  [ -z "$bad" ] || fail "$pkg: wrong owner or permissions: $bad"
  # Symlinks relative, resolving inside the package.
  while IFS= read -r -d '' l; do
    t=$(readlink "$l")
    [[ $t != /* ]] || fail "$pkg: ${l#"$r"/} is an absolute symlink ($t)"
    [ -e "$l" ] || fail "$pkg: ${l#"$r"/} -> $t resolves to nothing"
  done < <(find "$r" -type l -print0)
  # ELF files: stripped, no RPATH/RUNPATH, built with Debian's hardening flags (relro, immediate
  # binding, the stack protector); no file at all names the build tree.
  while IFS= read -r -d '' f; do
    rel=${f#"$r"/}
    if [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ]; then
      dyn=$(readelf -d "$f" 2>&1)
      grep -qE '\((RPATH|RUNPATH)\)' <<<"$dyn" && fail "$pkg: $rel has $(grep -E 'RPATH|RUNPATH' <<<"$dyn")"
      readelf -S -W "$f" | grep -qE ' \.(debug_[a-z]+|symtab) ' && fail "$pkg: $rel is not stripped"
      # Read whole first: grep -q stops reading early, which pipefail would count as a failure.
      segmentos=$(readelf -l -W "$f" 2>&1)
      simbolos=$(readelf --dyn-syms -W "$f" 2>&1)
      grep -q 'GNU_RELRO' <<<"$segmentos" || fail "$pkg: $rel has no relro"
      grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dyn" || fail "$pkg: $rel is not bound at once (-z now)"
      grep -q '__stack_chk_fail' <<<"$simbolos" || fail "$pkg: $rel has no stack protector"
    fi
    grep -qaF -- "$build" "$f" && fail "$pkg: $rel holds the build tree's path $build"
  done < <(find "$r" -type f -print0)
done

# --- the installed programs ----------------------------------------------------------------
est=${root[korva-estacao]}
help=$(env -u LD_LIBRARY_PATH "$est/usr/bin/korva-host" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "korva-host --help: status $status: $help"
# The help wraps its lines, the path among them: put it back together (it holds no spaces).
default_module=$(tr '\n' ' ' <<<"$help" | sed -n 's/.*(padrão: *\([^)]*\))\..*/\1/p' | tr -d ' ')
[ "$default_module" = "$est/$module" ] ||
  fail "korva-host's default module is '$default_module', expected $est/$module"
# The default module loads, without LD_LIBRARY_PATH: the connection is what fails (status 4).
printf 'SERVER NAME=dbname=%s_nao_existe\r\nROLE PASSWORD=X\r\n' "$db" >"$work/settings"
out=$(cd "$work" && env -u LD_LIBRARY_PATH "$est/usr/bin/korva-host" --settings "$work/settings" 2>&1 </dev/null)
status=$?
[ $status -eq 4 ] && grep -q "falha ao conectar" <<<"$out" ||
  fail "korva-host with its default module: status $status (want 4, a failed connection): $out"

# korva-rastreio runs from the package: its help, without LD_LIBRARY_PATH.
help=$(env -u LD_LIBRARY_PATH "$est/usr/bin/korva-rastreio" --help 2>&1)
status=$?
[ $status -eq 0 ] && grep -q -- '--papel-arquivo' <<<"$help" || fail "korva-rastreio --help: status $status: $help"

# The loader through its symlink, from a folder that is not the repository.
loader=${root[korva-banco]}/usr/bin/korva-db-load
out=$(cd "$work" && "$loader" 2>&1)
status=$?
[ $status -eq 2 ] && grep -q "^usage: korva-db-load " <<<"$out" ||
  fail "korva-db-load without arguments: status $status (want 2 and its usage): $out"
if ! out=$(cd "$work" && "$loader" "$db" --demo --estacao ESTACAOPACOTE 2>&1); then
  fail "korva-db-load $db --demo failed: $out"
else
  counts=$(psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname="dbname=$db" 2>&1 <<'SQL'
SELECT (SELECT count(*) FROM korva_pcp.parametro_balanca WHERE estacao = 'ESTACAOPACOTE')
    || ' ' || (SELECT count(*) > 0 FROM korva_pec.registro_abate)
    || ' ' || (SELECT count(*) FROM korva.papel_senha WHERE papel = 'korva_user');
SQL
  )
  [ "$counts" = "1 true 1" ] ||
    fail "the loaded database: workstation rows, slaughter records, role key = '$counts' (want '1 true 1')"
fi

[ $failures -eq 0 ] && echo "ok: the packages hold what they should"
exit $failures
