# The report table of a query run at 10^5 rows: its build, its sort on a number and on a text column and
# its text export, each against its floor; and the report view's fill, sort and Copy, offscreen.
tolvan_add_benchmark(report_table QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_table.cpp LIBS Tolvan_query Tolvan_shell)
