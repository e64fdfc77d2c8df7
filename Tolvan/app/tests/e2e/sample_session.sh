# Sourced by the end-to-end scripts: offscreen, a private home with its XDG folders and runtime folder
# under $work, and the generated sample in $work/sample with its profile as the user's (the tip of the
# day off, so that a start asks nothing). Needs $work and $sample_tool; the argument is the element count.
sample_session() {
    export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
    export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/ZEB" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$sample_tool" --out "$work/sample" --elements "$1" >/dev/null
    cp "$work/sample/Tolvan.ini" "$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
    printf '\n[Tip]\nStartUp=1\n' >>"$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
}
