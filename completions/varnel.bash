# bash completion for varnel(1): options, event names, --format and
# --twilight values, and for --tz the zones of the system's time zone
# database ($TZDIR, by default /usr/share/zoneinfo).

_varnel_options='--help --version --date --from --to --format --output --lat --lon --tz
--twilight --events --next --wait --offset --poll --chart'
_varnel_events='sunrise sunset dawn dusk moonrise moonset darkness-start darkness-end'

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

# The event names that may end a comma-separated --events value: the value
# up to its last comma, then each name.
_varnel_event_list() {
  local done=${1%"${1##*,}"}
  compgen -P "$done" -W "$_varnel_events" -- "${1##*,}"
}

# The words that may follow an option, one a line ("" for a free value).
_varnel_values() {
  case $1 in
    --format) printf '%s\n' text json csv ics svg ;;
    --next | --wait) printf '%s\n' $_varnel_events ;;
    --twilight) printf '%s\n' civil nautical astronomical ;;
    --date | --from | --to) echo today ;;
    --tz) _varnel_zones ;;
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
  if [[ $cur == --*=* ]]; then
    local option=${cur%%=*} value=${cur#*=}
    if [[ $option == --output ]]; then
      mapfile -t COMPREPLY < <(compgen -f -- "$value")
    elif [[ $option == --events ]]; then
      mapfile -t COMPREPLY < <(_varnel_event_list "$value")
    else
      mapfile -t COMPREPLY < <(compgen -W "$(_varnel_values "$option")" -- "$value")
    fi
    return 0
  fi

  case $prev in
    --output)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return 0
      ;;
    --events)
      mapfile -t COMPREPLY < <(_varnel_event_list "$cur")
      return 0
      ;;
    --format | --next | --wait | --twilight | --date | --from | --to | --tz)
      mapfile -t COMPREPLY < <(compgen -W "$(_varnel_values "$prev")" -- "$cur")
      return 0
      ;;
    --lat | --lon | --offset)
      return 0  # a number: nothing to offer
      ;;
  esac

  if [[ $cur == -* || -z $cur ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_varnel_options" -- "$cur")
  fi
  return 0
}

complete -F _varnel varnel
