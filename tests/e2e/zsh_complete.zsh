#!/usr/bin/env zsh
# zsh_complete.zsh DIR WORDS...: the matches zsh's completion system offers
# for the last of WORDS (an empty last word completes a new one), one a line,
# with the completion functions of DIR first in fpath. An interactive zsh in
# a pseudo-terminal (zpty) gets the words and a Tab; compadd is wrapped so
# that every match added is printed.
#
# Each key is sent only when the shell is ready for it: the words once the
# line editor is up for a new line (zle-line-init prints a marker), the
# keys after the Tab once the completion system has finished (a function in
# comppostfuncs prints another). Keys sent ahead reach the terminal while
# it is still in cooked mode (under load the editor starts late), where the
# Ctrl-U that clears the line erases the words and the Tab before the shell
# sees them: no completion at all. Every read waits for what it expects; the
# caller bounds the whole run (timeout).
emulate -L zsh
dir=$1
shift
zmodload zsh/zpty || exit 1
zpty z zsh -f -i
zpty -w z "PS1='' PROMPT='' RPROMPT=''; fpath=(${(q)dir} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w z 'compadd() { local -a m; builtin compadd -O m "$@"; (( ${#m} )) && print -r -- "MATCHES:${(j:|:)m}"; builtin compadd "$@"; }'
# The markers are written in two pieces, so the echo of these lines cannot match them.
zpty -w z '_probe_completed() { print -r -- "COMPLETION""-FINISHED"; }'
zpty -w z 'zle-line-init() { comppostfuncs=(_probe_completed); print -r -- "EDITOR""-UP"; }; zle -N zle-line-init'
zpty -w z 'print RE""ADY'
zpty -r z line '*READY*' || exit 1
# The line editor of the next line; then the words and a Tab; once the
# completion has finished, Ctrl-U clears the line and a marker ends the output.
zpty -r z line '*EDITOR-UP*' || exit 1
zpty -n -w z "${(j: :)@}"$'\t'
out=''
zpty -r z out '*COMPLETION-FINISHED*' || exit 1
zpty -n -w z $'\x15print DO""NE\n'
rest=''
zpty -r z rest '*DONE*' || exit 1
print -r -- "$out$rest" | tr -d '\r' | grep -a -o 'MATCHES:[^[:cntrl:]]*' | sed 's/^MATCHES://' |
  tr '|' '\n' | sort -u
zpty -d z
