# The automation adaptors, generated from resources/dbus/Tolvan.xml (the interface clients read, which is
# installed). qdbusxml2cpp gives every adaptor of one file the same parent class, so each interface is
# cut out into a file of its own here first and gets its own object class.
set(tolvan_dbus_xml ${PROJECT_SOURCE_DIR}/resources/dbus/Tolvan.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tolvan_dbus_xml})
file(READ ${tolvan_dbus_xml} tolvan_dbus_text)

# tolvan_dbus_adaptor(<interface> <parent class> <its header> <file base name>)
function(tolvan_dbus_adaptor interface parent header base)
    string(FIND "${tolvan_dbus_text}" "<interface name=\"${interface}\">" begin)
    if(begin EQUAL -1)
        message(FATAL_ERROR "${tolvan_dbus_xml} has no interface ${interface}")
    endif()
    string(SUBSTRING "${tolvan_dbus_text}" ${begin} -1 rest)
    string(FIND "${rest}" "</interface>" length)
    string(SUBSTRING "${rest}" 0 ${length} body)
    set(xml ${CMAKE_CURRENT_BINARY_DIR}/${base}.xml)
    file(CONFIGURE OUTPUT ${xml} CONTENT "<node>\n  ${body}</interface>\n</node>\n" @ONLY)
    # (not "sources": the name of qt_add_dbus_adaptor's own parameter)
    qt_add_dbus_adaptor(adaptor_files ${xml} ${header} ${parent} ${base})
    target_sources(Tolvan_app PRIVATE ${adaptor_files})
endfunction()

tolvan_dbus_adaptor(Tolvan.Application CTolvanAuto app/automation/CTolvanAuto.h tolvan_application_adaptor)
tolvan_dbus_adaptor(Tolvan.Document CTolvanAutoDoc app/automation/CTolvanAutoDoc.h tolvan_document_adaptor)
tolvan_dbus_adaptor(Tolvan.Record CNgrAuto app/automation/CNgrAuto.h tolvan_record_adaptor)
tolvan_dbus_adaptor(Tolvan.View CViewAuto app/automation/CViewAuto.h tolvan_view_adaptor)
# Generated code: included as system headers, so the warnings and clang-tidy pass over it.
target_include_directories(Tolvan_app SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR})

# The interface for client authors, and the bus activation of an automation start.
install(FILES ${tolvan_dbus_xml} DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
set(TOLVAN_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/resources/dbus/Tolvan.Application.service.in
               ${CMAKE_CURRENT_BINARY_DIR}/Tolvan.Application.service @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Tolvan.Application.service DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
