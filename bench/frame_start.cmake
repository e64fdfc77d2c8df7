# The in-process start of the application to a shown main frame, against a bare QMainWindow with as
# many bars, menus and actions.
tolvan_add_benchmark(frame_start QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame_start.cpp LIBS Tolvan_app)
