# Sourced by the end-to-end scripts: private_session, offscreen with a private home, its XDG folders and
# runtime folder under $work; sample_session, that and the generated sample in $work/sample with its
# profile as the user's (the tip of the day off, so that a start asks nothing). sample_session needs
# $work and $sample_tool; its argument is the element count.
private_session() {
    export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
    export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/ZEB" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
sample_session() {
    private_session
    "$sample_tool" --out "$work/sample" --elements "$1" >/dev/null
    cp "$work/sample/Tolvan.ini" "$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
    printf '\n[Tip]\nStartUp=1\n' >>"$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
}
