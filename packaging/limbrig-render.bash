# Bash completion for limbrig-render: its options (read from its own --help, so that they are
# always the ones it has), the values of --species, --age, --format, --sheet and --animate, part
# names after the options that take a PART, and file and folder names elsewhere.

_limbrig_render_parts='head body left-hip left-leg left-foot right-hip right-leg right-foot
left-shoulder left-arm right-shoulder right-arm'

_limbrig_render() {
  local cur prev words cword
  _init_completion -s || return

  case $prev in
    --species)
      COMPREPLY=($(compgen -W '0 1 2 3 norn grendel' -- "$cur"))
      return
      ;;
    --age)
      COMPREPLY=($(compgen -W 'baby child adolescent adult senior 0 1 2 3 6' -- "$cur"))
      return
      ;;
    --format)
      COMPREPLY=($(compgen -W 'png bmp spr gif' -- "$cur"))
      return
      ;;
    --sheet | --animate)
      COMPREPLY=($(compgen -W 'poses heads ages breeds' -- "$cur"))
      return
      ;;
    --scale | --columns | --frame-ms)
      return
      ;;
    --hide)
      COMPREPLY=($(compgen -W "$_limbrig_render_parts" -- "$cur"))
      return
      ;;
    --breeds)
      # A body region and the "=" that follows it.
      compopt -o nospace
      COMPREPLY=($(compgen -W 'head body legs arms' -S '=' -- "${cur##*,}"))
      [[ $cur == *,* ]] && COMPREPLY=("${COMPREPLY[@]/#/${cur%,*},}")
      return
      ;;
    --pose | --adjust | --trim)
      # A part name and the "=" that follows it.
      compopt -o nospace
      COMPREPLY=($(compgen -W "$_limbrig_render_parts" -S '=' -- "$cur"))
      return
      ;;
    --batch)
      _filedir
      return
      ;;
    --list | --check)
      _filedir -d
      return
      ;;
    --help | --version | --sample-game)
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi

  # After --check GAME_FOLDER come breed codes, which are not files.
  local j
  for ((j = 1; j < cword - 1; j++)); do
    [[ ${words[j]} == --check ]] && return
  done

  # The words that are not options or their values: GAME_FOLDER, BREED_OR_MONIKER, OUTPUT.
  local i positional=0 takes_value='@(--species|--age|--breeds|--pose|--adjust|--hide|--trim|--scale|--format|--sheet|--columns|--animate|--frame-ms|--batch|--list)'
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == $takes_value ]]; then
      ((i++))
    elif [[ ${words[i]} != -* ]]; then
      ((positional++))
    fi
  done
  case $positional in
    0) _filedir -d ;;  # the game folder
    1) _filedir '@(exp|EXP)' ;;  # a breed digit, a moniker or an exported creature
    *) _filedir '@(bmp|spr|png|gif|BMP|SPR|PNG|GIF)' ;;
  esac
}
complete -F _limbrig_render limbrig-render
