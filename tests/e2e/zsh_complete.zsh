#!/usr/bin/env zsh
# zsh_complete.zsh DIR WORDS...: the matches zsh's completion system offers
# for the last of WORDS (an empty last word completes a new one), one a line,
# with the completion functions of DIR first in fpath. An interactive zsh in
# a pseudo-terminal (zpty) gets the words and a Tab; compadd is wrapped so
# that every match added is printed.
emulate -L zsh
dir=$1
shift
zmodload zsh/zpty || exit 1
zpty z zsh -f -i
zpty -w z "PS1='' PROMPT='' RPROMPT=''; fpath=(${(q)dir} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w z 'compadd() { local -a m; builtin compadd -O m "$@"; (( ${#m} )) && print -r -- "MATCHES:${(j:|:)m}"; builtin compadd "$@"; }'
zpty -w z 'print RE""ADY'
zpty -r z line '*READY*' || exit 1
# The words and a Tab; then Ctrl-U clears the line and a marker ends the output.
zpty -n -w z "${(j: :)@}"$'\t'
zpty -n -w z $'\x15print DO""NE\n'
out=''
zpty -r z out '*DONE*' || exit 1
print -r -- "$out" | tr -d '\r' | grep -a -o 'MATCHES:[^[:cntrl:]]*' | sed 's/^MATCHES://' |
  tr '|' '\n' | sort -u
zpty -d z
