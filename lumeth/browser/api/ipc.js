'use strict';

const { EventEmitter } = require('events');

// Hears the messages of every page, by channel.
module.exports = new EventEmitter();
