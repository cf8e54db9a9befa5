# Sourced by ./run.sh and ./test.sh: their usage is the comment at the top of the script.
usage() {
    sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
}

# Options the script does not take: says so and gives the usage, on standard error.
refuse_option() {
    echo "$(basename "$0"): unknown option: $*" >&2
    usage >&2
    exit 2
}
