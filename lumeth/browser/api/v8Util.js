'use strict';

module.exports = process.binding('ostrel_common_v8_util');
