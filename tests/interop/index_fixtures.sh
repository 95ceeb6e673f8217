# FoxPro-written CDX files through xbase info, check and dump --order, against Perl XBase.
# usage: bash index_fixtures.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/index_fixtures.py" "$@"
