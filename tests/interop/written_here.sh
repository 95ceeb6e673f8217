# Tables written by the xbase tool, read back by Perl XBase, python3-dbf and dbfread.
# usage: bash written_here.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/written_here.py" "$@"
