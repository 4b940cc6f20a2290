# fish completion for velkor

# velkor takes its options before the input file only; then come the input and the output file, and nothing
# after them.
function __velkor_names_given
    set -l names 0
    for word in (commandline -opc)[2..]
        if test $names -gt 0; or not string match -q -- '-*' $word
            set names (math $names + 1)
        end
    end
    echo $names
end

complete -c velkor -n 'test (__velkor_names_given) -ge 2' -f
set -l before_input 'test (__velkor_names_given) -eq 0'
complete -c velkor -n $before_input -s h -d 'Show the help screen'
complete -c velkor -n $before_input -s i -d 'Show the version and the size of the vocabulary'
complete -c velkor -n $before_input -s d -d 'Show the translation on the screen too'
complete -c velkor -n $before_input -s n -d 'Translate from Velkor into English'
complete -c velkor -n $before_input -s l -d 'List the whole vocabulary'
complete -c velkor -n $before_input -s a -d 'Show a note about the author'
