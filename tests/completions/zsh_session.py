"""Types command lines and a Tab into an interactive zsh on a pseudo-terminal, and prints what zsh lists.

    zsh_session.py COMPLETIONS_DIR LINE...

For each LINE: the candidates zsh lists, sorted, one a line, then an empty line; or, when zsh completes the
line without a list, "= " and the line as it then stands (as print shows it, without a space at its end),
then an empty line. zsh starts without any start-up file, with
COMPLETIONS_DIR first on its fpath and compinit run.
"""

import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

PROMPT = "% "


def main():
    completions, lines = sys.argv[1], sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "dumb"
        os.execvp("zsh", ["zsh", "-f", "-i"])
    # Wide enough that no line wraps and each candidate with a description lists on a line of its own.
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
    shown = ""

    def read_until(pattern, timeout=20):
        nonlocal shown
        deadline = time.monotonic() + timeout
        while not re.search(pattern, shown, re.S):
            left = deadline - time.monotonic()
            if left <= 0:
                sys.exit(f"zsh did not show {pattern!r}; it showed:\n{shown}")
            if select.select([fd], [], [], left)[0]:
                shown += re.sub(r"\x1b\[[0-9;?]*[a-zA-Z]|\x1b[=>]|\r", "", os.read(fd, 65536).decode(errors="replace"))

    setup = (f"fpath=({completions} $fpath); autoload -Uz compinit; compinit -u -d $PWD/zcompdump; "
             "unsetopt prompt_cr prompt_sp; PS1='%% '; print READY\n")
    os.write(fd, setup.encode())
    read_until(r"\nREADY\n% ")
    for line in lines:
        shown = ""
        # Tab, then the completed line is printed: Ctrl-A goes to its start and puts a print command before it.
        os.write(fd, (line + "\t\x01print -r -- LINE=\n").encode())
        read_until(r"\nLINE=[^\n]*\n% ")
        rows = shown.split("\n")
        result = next(k for k, row in enumerate(rows) if row.startswith("LINE="))
        # A list comes between the line typed and the prompt drawn again after it, before the print.
        drawn_again = next((k for k, row in enumerate(rows[:result]) if row.startswith(PROMPT)), None)
        if drawn_again is None:
            print("= " + rows[result][len("LINE="):] + "\n")
            continue
        listed = []
        for row in rows[1:drawn_again]:
            # A candidate with a description is listed with the others that share it, before " -- ".
            listed += row.split(" -- ")[0].split()
        print("\n".join(sorted(listed)) + "\n")
    os.kill(pid, 9)
    os.waitpid(pid, 0)


main()
