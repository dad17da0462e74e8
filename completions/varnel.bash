# bash completion for varnel(1): options, event names, --format and
# --twilight values, and for --tz the zones of the system's time zone
# database ($TZDIR, by default /usr/share/zoneinfo).
#
# The lines of the options and their values are made at build time from the
# program's option table (driver/cli_options.cpp) by tools/option_docs.

@VARNEL_BASH_OPTIONS@

# Zone names, one a line: the zones and links of tzdata.zi, else the zone
# table, else the files of the database directory.
_varnel_zones() {
  local dir=${TZDIR:-/usr/share/zoneinfo}
  if [[ -r $dir/tzdata.zi ]]; then
    awk '$1 == "Z" { print $2 } $1 == "L" { print $3 }' "$dir/tzdata.zi"
  elif [[ -r $dir/zone1970.tab ]]; then
    awk '!/^#/ && NF >= 3 { print $3 }' "$dir/zone1970.tab"
  elif [[ -d $dir ]]; then
    (cd "$dir" && find . -type f -name '[A-Z]*' ! -name '*.*' | sed 's|^\./||')
  fi
  echo UTC
}

# What follows an option: "file", "words" (those of _varnel_values), "list"
# (some of those words, separated by commas), "free" (a value with nothing
# to offer) or nothing (no value).
_varnel_value_kind() {
  case $1 in
    @VARNEL_BASH_VALUE_KINDS@
  esac
}

# The words that may follow an option, one a line.
_varnel_values() {
  case $1 in
    @VARNEL_BASH_VALUES@
  esac
}

_varnel() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  # Bash breaks "--tz=Europe/L" into "--tz" "=" "Europe/L" (= is in
  # COMP_WORDBREAKS): take the option before the "=".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # --option=value in one word
  local option=$prev value=$cur
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*} value=${cur#*=}
  fi
  case $(_varnel_value_kind "$option") in
    file)
      mapfile -t COMPREPLY < <(compgen -f -- "$value")
      return 0
      ;;
    words)
      mapfile -t COMPREPLY < <(compgen -W "$(_varnel_values "$option")" -- "$value")
      return 0
      ;;
    list)
      # The words before the last comma stay; the last one is completed.
      local chosen=
      [[ $value == *,* ]] && chosen=${value%,*},
      mapfile -t COMPREPLY < <(compgen -P "$chosen" -W "$(_varnel_values "$option")" \
        -- "${value##*,}")
      return 0
      ;;
    free)
      return 0  # a number: nothing to offer
      ;;
  esac
  [[ $cur == --*=* ]] && return 0

  if [[ $cur == -* || -z $cur ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_varnel_options" -- "$cur")
  fi
  return 0
}

complete -F _varnel varnel
