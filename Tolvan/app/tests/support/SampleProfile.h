// The generated sample in a test's folder with its profile made the application's, as a first start finds
// it (the tip of the day off); the application's profile before is put back when the object goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SampleBundle.h"
#include "kernel/Profile.h"
#include "ui/QSettingsProfile.h"

class SampleProfile {
  public:
    SampleProfile() = default;
    SampleProfile(const SampleProfile&) = delete;
    SampleProfile& operator=(const SampleProfile&) = delete;
    ~SampleProfile();

    // Writes the sample of `elements` elements into `folder` and installs its profile; false, with nothing
    // installed, when the sample could not be written.
    bool Install(const std::string& folder, uint64_t elements);

    tolvan_sample::SampleBundleReport report;
    std::shared_ptr<ui::QSettingsProfile> profile;

  private:
    std::shared_ptr<kernel::Profile> m_previous;
    bool m_installed = false;
};
