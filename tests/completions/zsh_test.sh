#!/usr/bin/env bash
# The zsh completions of velkor-filter and velkor: each parses, and compinit finds each for its program by its
# #compdef line. Usage: zsh_test.sh COMPLETIONS_DIR BIN_DIR; exits 77, skipped, without zsh.
command -v zsh >/dev/null || { echo "zsh is not installed"; exit 77; }
source "$(dirname "$0")/common.sh"

for program in velkor-filter velkor; do
  if zsh -n "$completions/_$program"; then echo "ok: zsh -n _$program"; else failures=$((failures + 1)); fi
  found=$(COMPLETIONS=$completions PROGRAM=$program zsh -f -c \
    'fpath=($COMPLETIONS $fpath); autoload -Uz compinit && compinit -u -d "$PWD/zcompdump" && print -r -- $_comps[$PROGRAM]')
  expect "compinit: $program" "_$program" "$found"
done
# Every option of velkor-filter's help has its entry.
for option in $filter_short_options $(tr -d = <<<"$filter_long_options"); do
  grep -qE -- "(^|[{,'])$option[+=]?[,}[]" "$completions/_velkor-filter" || {
    echo "FAIL: _velkor-filter has no $option"
    failures=$((failures + 1))
  }
done
exit $((failures > 0))
