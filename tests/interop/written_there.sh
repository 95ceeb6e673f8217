# Tables written by python3-dbf and Perl XBase, read by the xbase tool.
# usage: bash written_there.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/written_there.py" "$@"
