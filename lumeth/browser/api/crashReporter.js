'use strict';

const path = require('path');
const binding = process.binding('ostrel_common_crash_reporter');

class CrashReporter {
  start(options = {}) {
    const { app } = require('lumeth');
    const {
      productName = app.getName(),
      companyName,
      submitURL = '',
      autoSubmit = true,
      ignoreSystemCrashHandler = false,
      extra = {},
    } = options;
    if (companyName == null) throw new Error('companyName is a required option to crashReporter.start');
    this.productName = String(productName);
    binding.start(this.productName, String(companyName), String(submitURL), Boolean(autoSubmit),
      !ignoreSystemCrashHandler, extra);
  }

  getProductName() {
    return this.productName ?? require('lumeth').app.getName();
  }

  getCrashesDirectory() {
    return path.join(require('lumeth').app.getPath('temp'), `${this.getProductName()} Crashes`);
  }

  getUploadedReports() {
    return binding._getUploadedReports(path.join(this.getCrashesDirectory(), 'uploads.log'));
  }

  getLastCrashReport() {
    const reports = this.getUploadedReports().sort((a, b) => a.date - b.date);
    return reports.length > 0 ? reports[reports.length - 1] : null;
  }
}

module.exports = new CrashReporter();
