# fish completion for velkor-filter

complete -c velkor-filter -s n -l to-english -d 'Translate from Velkor into English'
complete -c velkor-filter -s c -l classic -d "Follow velkor's rules"
complete -c velkor-filter -s f -l vocabulary -r -F -d 'Translate with the pairs of a vocabulary file'
complete -c velkor-filter -s j -l jobs -x -a '1 2 4 8 16 32 64' -d 'Translate a regular file with N threads'
complete -c velkor-filter -l progress -d 'Show the progress on standard error'
complete -c velkor-filter -s l -l list -d 'List the vocabulary and exit'
complete -c velkor-filter -s h -l help -d 'Display the help and exit'
complete -c velkor-filter -s V -l version -d 'Output version information and exit'
