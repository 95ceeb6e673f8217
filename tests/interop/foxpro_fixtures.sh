# FoxPro-written fixture tables: xbase dump against dbfread, value by value.
# usage: bash foxpro_fixtures.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/foxpro_fixtures.py" "$@"
