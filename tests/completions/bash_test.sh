#!/usr/bin/env bash
# The bash completions of velkor-filter and velkor, run by bash-completion as readline runs them: each command
# line is cut into words as bash cuts it (COMP_WORDBREAKS makes "=" a word of its own), and the function that
# `complete -p` names for the program is called. Usage: bash_test.sh COMPLETIONS_DIR BIN_DIR; exits 77, skipped,
# without bash-completion.
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck source=/dev/null
source "$bash_completion"
source "$(dirname "$0")/common.sh"
# shellcheck source=/dev/null
source "$completions/velkor-filter" && source "$completions/velkor" || exit 1

# The candidates bash offers for LINE, the cursor at its end.
candidates() {
  local line=$1 function
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
  COMPREPLY=()
  # compopt only works under readline; what it would set is not a candidate.
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

jobs=$(printf '%s\n' 1 2 4 8 16 32 64 | sort)
expect "velkor-filter --" "$filter_long_options" "$(candidates 'velkor-filter --')"
expect "velkor-filter -" "$(sort <<<"$filter_short_options"$'\n'"$filter_long_options")" \
  "$(candidates 'velkor-filter -')"
expect "velkor-filter --j" "--jobs=" "$(candidates 'velkor-filter --j')"
expect "velkor-filter --jobs=" "$jobs" "$(candidates 'velkor-filter --jobs=')"
expect "velkor-filter -j " "$jobs" "$(candidates 'velkor-filter -j ')"
expect "velkor-filter --progress ex" $'example.txt\nextra' "$(candidates 'velkor-filter --progress ex')"
expect "velkor-filter -n " $'-dash.txt\nexample.txt\nextra\nnotes.txt' "$(candidates 'velkor-filter -n ')"
expect "velkor-filter -- -" "-dash.txt" "$(candidates 'velkor-filter -- -')"
expect "velkor -" "$velkor_options" "$(candidates 'velkor -')"
expect "velkor -d no" "notes.txt" "$(candidates 'velkor -d no')"
expect "velkor notes.txt -" "-dash.txt" "$(candidates 'velkor notes.txt -')"
expect "velkor notes.txt out.vk " "" "$(candidates 'velkor notes.txt out.vk ')"
exit $((failures > 0))
