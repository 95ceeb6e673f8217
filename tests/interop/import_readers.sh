# Text files imported by quillpost-batch, the address file read back by other programs.
# usage: bash import_readers.sh XBASE_TOOL WORK_DIR   (QP_BATCH: quillpost-batch)
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/import_readers.py" "$@"
