# Address lists exported by quillpost-batch, read back by other programs.
# usage: bash export_readers.sh XBASE_TOOL WORK_DIR   (QP_BATCH: quillpost-batch)
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/export_readers.py" "$@"
