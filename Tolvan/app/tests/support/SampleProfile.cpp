// The sample's profile as the application's for the length of a test.
#include "support/SampleProfile.h"

SampleProfile::~SampleProfile() {
    if (m_installed) kernel::SetApplicationProfile(m_previous);
}

bool SampleProfile::Install(const std::string& folder, uint64_t elements) {
    tolvan_sample::SampleOptions options;
    options.outDir = folder;
    options.elements = elements;
    if (tolvan_sample::WriteSampleBundle(options, &report) != vn_ret::Success) return false;
    profile = std::make_shared<ui::QSettingsProfile>(report.iniPath);
    profile->WriteInt("Tip", "StartUp", 1);  // no tip of the day
    m_previous = kernel::ApplicationProfile();
    kernel::SetApplicationProfile(profile);
    m_installed = true;
    return true;
}
