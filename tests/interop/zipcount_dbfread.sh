# The ZIP code count of quillpost-batch against a count made with dbfread.
# usage: bash zipcount_dbfread.sh XBASE_TOOL WORK_DIR   (QP_BATCH: quillpost-batch)
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/zipcount_dbfread.py" "$@"
