#!/usr/bin/env bash
# The zsh completions of velkor-filter and velkor: each parses, compinit finds each for its program by its
# #compdef line, and an interactive zsh on a pseudo-terminal lists what it should when Tab is pressed
# (zsh_session.py). Usage: zsh_test.sh COMPLETIONS_DIR BIN_DIR; exits 77, skipped, without zsh.
command -v zsh >/dev/null || { echo "zsh is not installed"; exit 77; }
session=$(cd "$(dirname "$0")" && pwd)/zsh_session.py
source "$(dirname "$0")/common.sh"

for program in velkor-filter velkor; do
  if zsh -n "$completions/_$program"; then echo "ok: zsh -n _$program"; else failures=$((failures + 1)); fi
  found=$(COMPLETIONS=$completions PROGRAM=$program zsh -f -c \
    'fpath=($COMPLETIONS $fpath); autoload -Uz compinit && compinit -u -d "$PWD/zcompdump" && print -r -- $_comps[$PROGRAM]')
  expect "compinit: $program" "_$program" "$found"
done

lines=("velkor-filter --" "velkor-filter -" "velkor-filter --jobs=" "velkor-filter --progress ex" "velkor -"
  "velkor -d no" "velkor notes.txt ex" "velkor notes.txt out.vk ")
# Debian's own python3, whatever else is first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
listed=$("$python" "$session" "$completions" "${lines[@]}") || { echo "FAIL: the zsh session"; exit 1; }
# The answers, in the order of the lines, each ending with an empty line.
answer() { awk -v n="$1" 'BEGIN { RS = ""; FS = "\n" } NR == n { print }' <<<"$listed"; }
long_options=$(tr -d = <<<"$filter_long_options")
expect "zsh: velkor-filter --" "$long_options" "$(answer 1)"
# zsh offers the names of files that start with a dash among the options.
expect "zsh: velkor-filter -" "$(sort <<<"$filter_short_options"$'\n'"$long_options"$'\n-dash.txt')" "$(answer 2)"
expect "zsh: velkor-filter --jobs=" "$(printf '%s\n' 1 2 4 8 16 32 64 | sort)" "$(answer 3)"
expect "zsh: velkor-filter --progress ex" $'example.txt\nextra/' "$(answer 4)"
expect "zsh: velkor -" "$(sort <<<"$velkor_options"$'\n-dash.txt')" "$(answer 5)"
expect "zsh: velkor -d no" "= velkor -d notes.txt" "$(answer 6)"
expect "zsh: velkor notes.txt ex" $'example.txt\nextra/' "$(answer 7)"
expect "zsh: velkor notes.txt out.vk " "= velkor notes.txt out.vk" "$(answer 8)"
exit $((failures > 0))
