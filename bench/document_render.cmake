# Area rendering of a generated drawing set through the document, against a plain byte pass.
tolvan_add_benchmark(document_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_render.cpp
                     LIBS tolvan_sample_lib VN_Doc VN_Doc_testing)
