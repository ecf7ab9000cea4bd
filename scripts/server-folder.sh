# Sourced by the stop scripts: sets `dir` to the folder of the server the
# matching start script made, from the first argument or the variable named
# by `folder_var`, and refuses any other folder. Needs `who` (the script's
# name), `folder_var` and `prefix` (the folder's name before its random part).
dir=${1:-${!folder_var:-}}
if [ -z "$dir" ]; then
  echo "$who: which server? Give its folder, or set $folder_var as ${who%-stop}-start.sh printed it" >&2
  exit 1
fi
case "$(basename "$dir")" in
  "$prefix".*) ;;
  *) echo "$who: $dir is not a folder ${who%-stop}-start.sh made" >&2; exit 1 ;;
esac
