# The 26 address tags built by xbase index, read by Perl XBase, against a sort done in Python;
# kept up to date through append, delete and pack, and rebuilt by reindex.
# usage: bash index_address.sh XBASE_TOOL WORK_DIR
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/index_address.py" "$@"
