# Opening a generated drawing as a document, cold and warm, against reading its bytes and its analysis.
tolvan_add_benchmark(document_open QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_open.cpp
                     LIBS tolvan_sample_lib Tolvan_shell Tolvan_shell_testing VN_Doc_testing)
