# shellcheck shell=bash
# What the completion tests share: the programs on PATH, a folder with a few files to complete, the options
# each program's help names (independent of the completions), and the comparison of candidates.
# Sourced with COMPLETIONS_DIR BIN_DIR as the script's arguments.
completions=$1
bin=$2
export PATH="$bin:$PATH"
velkor_filter_help=$(velkor-filter --help) || exit 1
velkor_help=$(velkor -h) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch notes.txt example.txt -- -dash.txt
mkdir extra

# The options of velkor-filter's help, from the part of each option line before its text, one a line: the long
# ones, "--jobs=" for one that takes a value, and the short ones.
option_lines=$(grep -E '^ +-' <<<"$velkor_filter_help" | sed -E 's/^ +//; s/  .*//')
filter_long_options=$(grep -oE -- '--[a-z-]+=?' <<<"$option_lines" | sort)
filter_short_options=$(grep -oE -- '(^| )-[a-zA-Z]' <<<"$option_lines" | tr -d ' ' | sort)
# The lower-case letters of velkor's help screen (-? is -h's twin).
velkor_options=$(grep -oE -- ' -[a-z]( |$)' <<<"$velkor_help" | tr -d ' ' | sort)

failures=0
# expect LINE EXPECTED ACTUAL: the candidates offered after LINE, sorted, one a line.
expect() {
  if [ "$3" = "$2" ]; then
    echo "ok: '$1'"
  else
    printf "FAIL: '%s'\n  expected: %s\n  offered:  %s\n" "$1" "$(echo $2)" "$(echo $3)"
    failures=$((failures + 1))
  fi
}
[ -n "$filter_long_options" ] && [ -n "$filter_short_options" ] && [ -n "$velkor_options" ] ||
  { echo "the help screens name no options"; exit 1; }
