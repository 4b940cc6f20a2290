#!/usr/bin/env bash
# The fish completions of velkor-filter and velkor, as fish loads them for a program on PATH: each command line
# is completed with `complete -C`. Usage: fish_test.sh COMPLETIONS_DIR BIN_DIR; exits 77, skipped, without fish.
command -v fish >/dev/null || { echo "fish is not installed"; exit 77; }
source "$(dirname "$0")/common.sh"

# The candidates fish offers for LINE, without their descriptions.
candidates() {
  LINE=$1 COMPLETIONS=$completions fish --no-config -c \
    'set fish_complete_path $COMPLETIONS $fish_complete_path; complete -C "$LINE"' | cut -f 1 | sort
}

expect "velkor-filter --" "$(tr -d = <<<"$filter_long_options")" "$(candidates 'velkor-filter --')"
# fish offers the names of files that start with a dash among the options.
expect "velkor-filter -" "$(sort <<<"$filter_short_options"$'\n'"$(tr -d = <<<"$filter_long_options")"$'\n-dash.txt')" \
  "$(candidates 'velkor-filter -')"
expect "velkor-filter --jobs=" "$(printf -- '--jobs=%s\n' 1 2 4 8 16 32 64 | sort)" \
  "$(candidates 'velkor-filter --jobs=')"
expect "velkor-filter -j " "$(printf '%s\n' 1 2 4 8 16 32 64 | sort)" "$(candidates 'velkor-filter -j ')"
expect "velkor-filter --progress ex" $'example.txt\nextra/' "$(candidates 'velkor-filter --progress ex')"
expect "velkor -" "$(sort <<<"$velkor_options"$'\n-dash.txt')" "$(candidates 'velkor -')"
expect "velkor -d no" "notes.txt" "$(candidates 'velkor -d no')"
expect "velkor notes.txt ex" $'example.txt\nextra/' "$(candidates 'velkor notes.txt ex')"
expect "velkor notes.txt out.vk " "" "$(candidates 'velkor notes.txt out.vk ')"
exit $((failures > 0))
