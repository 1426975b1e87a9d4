# shellcheck shell=bash
# The compiler cache shared by every clone of the repository, sourced (bash) by the scripts that
# build, from the clone's root (they cd there first).
#
# CCACHE_BASEDIR   the clone's root: ccache turns the paths under it into paths relative to the
#                  build folder before hashing, so the same file compiled in two clones in
#                  different folders hashes the same;
# CCACHE_NOHASHDIR the -g compilations (RelWithDebInfo) leave the build folder's absolute path out
#                  of the hash (ccache adds it by default, as the debug info names the folder the
#                  compiler ran in): an object taken from the cache then names the folder it was
#                  first compiled in, which only a debugger looking for the sources would notice;
# CCACHE_DIR       where the cache lives, when neither the environment nor ccache's configuration
#                  says: ~/.cache/ccache.
# A setting already in the environment is kept.
#
# korva_primeira_compilacao DIR says, before a build, that the first one in DIR is long, when
# nothing was compiled there yet.
korva_ccache() {
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd -P)}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  if [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
    local configurado
    configurado=$(ccache --get-config cache_dir 2>/dev/null || true)
    export CCACHE_DIR=${configurado:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  fi
}
korva_ccache

korva_primeira_compilacao() {
  [ -e "$1/.ninja_log" ] && return 0
  printf '==> %s\n    %s\n' "Primeira compilação em $1/: cerca de 15 minutos em 2 núcleos (menos se o" \
    "cache do compilador já tiver os objetos de outro clone); as próximas reaproveitam o cache."
}
