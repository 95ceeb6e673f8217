# An address-list CSV appended with the xbase tool, read back by three readers.
# usage: bash address_csv.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/address_csv.py" "$@"
