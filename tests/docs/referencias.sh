#!/usr/bin/env bash
# The docs are installed on their own (/usr/share/doc/korva), so one doc names another by its
# name in the same folder (`deploy.md`), never by its path in the repository (`docs/deploy.md`),
# which leads nowhere there. README.md, at the repository's root, keeps `docs/...`.
#
#   tests/docs/referencias.sh [REPO]    exit 1 with a line per finding
set -uo pipefail
raiz=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
achados=$(cd "$raiz" && grep -n 'docs/' docs/*.md)
if [ -n "$achados" ]; then
  echo "$achados"
  echo "$0: inside docs/ name another doc as deploy.md, not docs/deploy.md" >&2
  exit 1
fi
echo "ok: the docs name each other inside their folder"
