# One update pass over the commands of the main window with four child frames open, against the same
# update handlers called directly.
tolvan_add_benchmark(command_update QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/command_update.cpp LIBS platform_ui)
